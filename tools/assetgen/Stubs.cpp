#include "tools/assetgen/Generators.h"
namespace assetgen {

void addBackgroundJobs(JobList&) {}
void addBitmapFontJobs(JobList&) {}
void addSoundJobs(JobList&) {}
} // namespace assetgen
