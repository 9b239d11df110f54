#pragma once

// Made-up values of a played game under every name the printable protocol has, so the template's
// designer shows a filled page before any protocol was printed. Logic only, no Qt.

#include "shell/ReportDataset.h"

TReportDataset SampleProtocolDataset();
