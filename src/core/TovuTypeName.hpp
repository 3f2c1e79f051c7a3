#pragma once
// The full name of a type, namespace included ("tovu::TovuRoutines"), as object names and log
// tags show it.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace tovu {

template <class T>
std::string TovuTypeName() {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && demangled) ? demangled : typeid(T).name();
  std::free(demangled);
  return out;
}

}  // namespace tovu
