/*
 * Defines addSoundJobs with an empty body, so calling it adds no jobs.
 */
#include "tools/assetgen/Generators.h"
namespace assetgen {



void addSoundJobs(JobList&) {}
} // namespace assetgen
