#pragma once

#include "tools/assetgen/JobList.h"

#include <string>
#include <vector>

// Each family of assets registers its jobs here.
namespace assetgen {

void addEquipmentJobs(JobList& jobs);
void addInterfaceJobs(JobList& jobs);
void addFighterJobs(JobList& jobs);
void addBackgroundJobs(JobList& jobs);
void addBitmapFontJobs(JobList& jobs);
void addSoundJobs(JobList& jobs);
// One job per atlas sheet listed in `sheetsFile` (armatures/sheets.json), pasting part pictures
// read from outDir: run them after the jobs that draw those parts. Bad entries are named on
// stderr and left out.
void addSheetJobs(JobList& jobs, const std::string& sheetsFile, const std::string& outDir);

// Draws a labelled grid of a representative subset of the pictures found under outDir.
bool writeContactSheet(const std::string& outDir, const std::string& file);
// The same grid for an explicit list of files (used by --preview).
bool writeSheetOf(const std::string& outDir, const std::vector<std::string>& files, const std::string& file);

} // namespace assetgen
