#pragma once
// BuildError is how every converter of the content builder reports a bad source: the source file (relative
// to assets/) and what is wrong with it. The builder prints it as "<source file>: <what is wrong>" and
// exits non-zero.
#include <stdexcept>
#include <string>

namespace content {

class BuildError : public std::runtime_error {
 public:
  BuildError(std::string source, const std::string& what)
      : std::runtime_error(source + ": " + what), m_source(std::move(source)) {}
  const std::string& source() const { return m_source; }

 private:
  std::string m_source;
};

}  // namespace content
