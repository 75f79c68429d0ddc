#include "export/ExportState.h"

int SENT_EXPORT_MODE = 0;
QString Export_File_Path;
