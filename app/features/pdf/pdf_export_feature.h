#pragma once

#include "features/pdf/pdf_export_body.h"

class FeatureContext;

// The PDF export's entry: the five forms of the route "pdf_preview", whose screens make their
// documents with `generate`; without one they show the failure.
void installPdfExport(FeatureContext &context, const PdfExportBody::Generate &generate);
