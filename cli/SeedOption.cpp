// --seed S: the run starts its generator at S whatever the fixing switch says,
// so that any run can be replayed from the seed its output shows.

#include "app/study/RunSeed.h"
#include "cli/BatchOptions.h"
#include "platform/Cp1251.h"

namespace {

const bool kSeedRegistered =
    RegisterBatchOption({"--seed", "S", "начальное состояние датчика S (0..4294967295), при любой фиксации",
                         TBatchMode::bmRun, 32, [](TBatchRequest& request, const std::string& value) {
                             request.Seed = SeedFromText(value);
                             if (!request.Seed) throw TUsageError(Cp1251ToUtf8(SeedWarning()));
                         }});

}  // namespace
