// Windows: environment entries for started processes (the process's environment block, which
// CreateProcess hands on, and the C runtime's copy).
#include <cstdlib>

#include <windows.h>

#include "test_environment.h"

namespace guardian::fake {

void SetEnvironment(const char* name, const char* value) {
  ::SetEnvironmentVariableA(name, value);
  _putenv_s(name, value);
}

}  // namespace guardian::fake
