#pragma once

#include "features/pdf/pdf_export_body.h"

class FeatureContext;

// The PDF export's entry: the five forms of the route "pdf_preview". `generate` is asked for each
// new screen; without one the screen shows the failure.
void installPdfExport(FeatureContext &context, std::function<PdfExportBody::Generate()> generate);
