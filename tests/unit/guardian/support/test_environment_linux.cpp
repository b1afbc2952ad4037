// Linux: environment entries for started processes (setenv).
#include <cstdlib>

#include "test_environment.h"

namespace guardian::fake {

void SetEnvironment(const char* name, const char* value) { setenv(name, value, 1); }

}  // namespace guardian::fake
