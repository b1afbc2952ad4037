// Environment entries a test sets for the processes it starts.
#pragma once

namespace guardian::fake {

void SetEnvironment(const char* name, const char* value);

}  // namespace guardian::fake
