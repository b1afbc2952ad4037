/*
 * Keeps a process-wide table of dialog templates by id, guarded by a mutex, and looks up controls
 * within a template.
 */
#include "framework/dialog_template.h"

#include <map>
#include <mutex>

namespace fw {
namespace {

std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}

std::map<UINT, const DialogTemplate*>& Registry() {
  static std::map<UINT, const DialogTemplate*> registry;
  return registry;
}

}  // namespace

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate) {
  std::lock_guard lock(RegistryMutex());
  // Only the address is kept, so the template must outlive its lookups; a repeated id replaces the
  // earlier entry.
  Registry()[dialogTemplate.id] = &dialogTemplate;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  std::lock_guard lock(RegistryMutex());
  const auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}

const ControlTemplate* FindControlTemplate(const DialogTemplate& dialogTemplate, int id) {
  // This id never matches, even if a control carries it.
  if (id == kIdStatic) return nullptr;
  for (std::size_t i = 0; i < dialogTemplate.controlCount; ++i) {
    if (dialogTemplate.controls[i].id == id) return &dialogTemplate.controls[i];
  }
  return nullptr;
}

}  // namespace fw
