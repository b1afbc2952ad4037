// Feltrask.dll's export table, read from the module this test loaded through its import
// table: exactly the two names the program imports, nothing by ordinal only.
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "feltrask/feltrask.h"

namespace {

struct ExportTable {
  std::string dllName;
  DWORD functionCount = 0;
  std::set<std::string> names;
};

ExportTable ReadExportTable(HMODULE module) {
  const auto* base = reinterpret_cast<const BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  ExportTable table;
  if (directory.VirtualAddress == 0) return table;
  const auto* exports =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  table.dllName = reinterpret_cast<const char*>(base + exports->Name);
  table.functionCount = exports->NumberOfFunctions;
  const auto* nameOffsets = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    table.names.insert(reinterpret_cast<const char*>(base + nameOffsets[i]));
  }
  return table;
}

TEST(FeltraskExports, ExactlyTheTwoImportedNames) {
  // Referencing both functions makes the test import them, so the loader mapped the DLL.
  volatile auto add = &AutoRunAppilaction;
  volatile auto cancel = &CancelAutoRunApplication;
  ASSERT_NE(add, nullptr);
  ASSERT_NE(cancel, nullptr);

  const HMODULE module = GetModuleHandleW(L"Feltrask.dll");
  ASSERT_NE(module, nullptr);
  const ExportTable table = ReadExportTable(module);
  EXPECT_EQ(table.dllName, "Feltrask.dll");
  EXPECT_EQ(table.names, (std::set<std::string>{"AutoRunAppilaction", "CancelAutoRunApplication"}));
  EXPECT_EQ(table.functionCount, 2u);
  for (const auto& name : table.names) {
    EXPECT_NE(GetProcAddress(module, name.c_str()), nullptr) << name;
  }
}

}  // namespace
