#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/pdf/pdf_export_body.h"

// The screen of the route "pdf_preview": the document of the list that the route names.
class PdfExportScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    PdfExportScreen(QString pdfListType, QStringList arguments, PdfExportBody::Generate generate,
                    QWidget *parent = nullptr);

    const QString pdfListType;
    const QStringList arguments;

protected:
    QWidget *buildContent() override;

private:
    PdfExportBody::Generate m_generate;
};
