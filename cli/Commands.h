#pragma once
// The commands of tirlan-batch. Each returns the exit status: 0 done, 1 the
// run or the formula failed, 2 bad usage or unreadable input.

#include <ostream>

#include "cli/BatchOptions.h"

enum : int { esDone = 0, esFailed = 1, esUsage = 2 };

int RunStudyCommand(TBatchRequest& request);
int RunFormulaCommand(const TBatchRequest& request);
int RunDeriveCommand(const TBatchRequest& request);
int RunSweepCommand(const TBatchRequest& request);
int RunMergeCommand(const TBatchRequest& request);
void PrintHelp(std::ostream& out);
void PrintVersion(std::ostream& out);
int RunGuideCommand();
