#pragma once
// The number of processor cores this process may run on (its affinity mask;
// at least 1).
int UsableCores();
