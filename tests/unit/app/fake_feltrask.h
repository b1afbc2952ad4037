// A stand-in for the Feltrask library in unit tests: records the calls, answers as told.
#pragma once

#include <string>
#include <vector>

namespace producttest {

struct FeltraskCall {
  std::string function;
  std::wstring data;
  std::wstring valueName;
};

std::vector<FeltraskCall>& FeltraskCalls();
// What the next AutoRunAppilaction returns.
void SetFeltraskAddResult(bool result);

}  // namespace producttest
