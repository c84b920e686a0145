/*
 * Builds each list by pushing pointers to strings that the text tables own, so no text is copied.
 * The options in the input decide which groups of stages join the list, and the order of the
 * pushes is the order of the stages.
 */
#include "app/window/RunStages.h"

#include "app/study/MeasuredTexts.h"
#include "app/study/OptimalTexts.h"
#include "app/study/ReferenceTexts.h"
#include "app/study/RunTexts.h"

std::vector<const std::string*> RunStages(const TStudyInput& input) {
    const TRunTexts& t = RunTexts();
    std::vector<const std::string*> stages{&t.Initialization};
    // The loop variable is a reference so that the address is that of the table's own string; a
    // copy would leave a dangling pointer.
    for (const std::string& stage : t.Compiling) stages.push_back(&stage);
    stages.push_back(&t.Simulation);
    for (const std::string& stage : t.Filters) stages.push_back(&stage);
    if (input.Optimal) stages.push_back(&OptimalTexts().Stage);
    if (input.References)
        for (const std::string& stage : ReferenceTexts().Stages) stages.push_back(&stage);
    // Either option brings this stage in, and with both set it is still listed once.
    if (input.References || input.Consistency) stages.push_back(&ReferenceTexts().ConsistencyStage);
    stages.push_back(&t.DispersionPlot);
    stages.push_back(&t.CriteriaPlot);
    if (input.Validation) {
        stages.push_back(&t.ValidationSimulation);
        for (const std::string& stage : t.ValidationFilters) stages.push_back(&stage);
        if (input.Optimal) stages.push_back(&t.ValidationOptimal);
        stages.push_back(&t.ValidationCriteriaPlot);
    }
    return stages;
}

std::vector<const std::string*> MeasuredPassStages() {
    const TRunTexts& t = RunTexts();
    std::vector<const std::string*> stages{&t.Initialization};
    for (const std::string& stage : t.Compiling) stages.push_back(&stage);
    for (int index = 0; index < kFilterCount; ++index) stages.push_back(&MeasuredFilterStage(index));
    stages.push_back(&InnovationStage());
    return stages;
}
