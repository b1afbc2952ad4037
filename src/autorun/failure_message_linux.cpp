// Linux: shows the write-failure warning without depending on any toolkit. The program
// that loaded us may export FeltraskHostMessageBox (see feltrask.h); it is looked up in the
// global symbol scope at the moment of need, so nothing runs when the library loads.
#include "failure_message_linux.h"

#include <cstdio>
#include <cstring>

#include <dlfcn.h>

#include "feltrask/feltrask.h"

namespace feltrask::detail {
namespace {

constexpr wchar_t kText[] = L"添加自启动失败\n可能是360拦截";
constexpr wchar_t kCaption[] = L"友情提示";
constexpr char kTextUtf8[] = "添加自启动失败\n可能是360拦截";
constexpr char kCaptionUtf8[] = "友情提示";
constexpr unsigned int kOkWithWarningIcon = 0x30;  // MB_OK | MB_ICONWARNING

FeltraskHostMessageBoxFn FindHostMessageBox() {
  void* symbol = dlsym(RTLD_DEFAULT, kFeltraskHostMessageBoxSymbol);
  FeltraskHostMessageBoxFn function = nullptr;
  static_assert(sizeof(function) == sizeof(symbol));
  std::memcpy(&function, &symbol, sizeof(function));
  return function;
}

}  // namespace

void ShowWriteFailedMessage() {
  if (const FeltraskHostMessageBoxFn host = FindHostMessageBox()) {
    host(kText, kCaption, kOkWithWarningIcon);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", kCaptionUtf8, kTextUtf8);
  std::fflush(stderr);
}

}  // namespace feltrask::detail
