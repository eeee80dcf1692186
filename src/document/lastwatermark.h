#pragma once
// Every run keeps its watermark setting as "Last Watermark" in the user's
// settings library, when it starts and when it resumes, so that the last
// run's setting can be loaded again. Both front ends save it through here.

#include "document/watermarkdocument.h"

// Writes `document` under "Last Watermark". A failure does not stop the run:
// it is written to the diagnostic log with its reason, and false returned.
bool saveLastWatermark(const WatermarkDocument &document);
