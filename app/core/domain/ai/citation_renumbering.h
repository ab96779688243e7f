#pragma once

#include "core/domain/ai/ai_response.h"
#include "core/domain/model/ai_dialog_data.h"

// Numbers the cited sources in the order the answer first names them: each marker "[n]" that
// names one of the answer's citations becomes the position of that address among the addresses
// named so far; other markers stay as written. Addresses the text never names are dropped.
AiResponseData renumberCitations(const QString &requestString, const AiResponse &response);
