#include "features/pdf/pdf_export_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_arguments.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/pdf/pdf_export_screen.h"

void installPdfExport(FeatureContext &context, const PdfExportBody::Generate &generate)
{
    const auto builder = [generate](const RouteMatch &match) -> QWidget * {
        const PdfRouteArguments route = PdfRouteArguments::from(match);
        return new PdfExportScreen(route.pdfListType, route.arguments, generate);
    };
    // The five forms of the route share its name, and with it one screen builder.
    context.routes().add(RoutePaths::pdfPreview, builder);
}
