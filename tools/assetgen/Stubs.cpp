#include "tools/assetgen/Generators.h"
namespace assetgen {


void addBitmapFontJobs(JobList&) {}
void addSoundJobs(JobList&) {}
} // namespace assetgen
