#pragma once

// The record moved beside the editor fields, where the file-folder dialog can use it too.
#include "features/shared/edit/file_display_data.h"
