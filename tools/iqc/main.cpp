// iqc: assembles, disassembles and checks question files.
//
//   iqc asm SRC -o N.iqc      source form to file bytes
//   iqc dis N.iqc [-o SRC]    file bytes to source form (stdout by default)
//   iqc lint N.iqc...         reports what the program would read or draw wrongly
//
// Exit code 0 on success, 1 when the input has errors, 2 on a usage or file error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "iqc/question_code.h"

namespace {

namespace qc = iq::qcode;

constexpr int kExitOk = 0;
constexpr int kExitInputErrors = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: iqc asm SRC -o N.iqc\n"
    "       iqc dis N.iqc [-o SRC]\n"
    "       iqc lint N.iqc...\n";

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

std::vector<uint8_t> AsBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Splits "IN [-o OUT]" arguments.
struct InOut {
  std::string in;
  std::string out;
  bool ok = false;
};

InOut ParseInOut(const std::vector<std::string>& args) {
  InOut io;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      io.out = args[++i];
    } else if (io.in.empty() && args[i] != "-o") {
      io.in = args[i];
    } else {
      return io;
    }
  }
  io.ok = !io.in.empty();
  return io;
}

int CannotRead(const std::string& path) {
  std::cerr << "iqc: cannot read " << path << "\n";
  return kExitUsage;
}

int Asm(const std::vector<std::string>& args) {
  const InOut io = ParseInOut(args);
  if (!io.ok || io.out.empty()) return std::cerr << kUsage, kExitUsage;
  const std::optional<std::string> source = ReadFile(io.in);
  if (!source) return CannotRead(io.in);
  const qc::AssembleResult result = qc::Assemble(*source);
  for (const qc::SourceError& error : result.errors) {
    std::cerr << io.in << ":" << error.line << ": " << error.message << "\n";
  }
  if (!result.ok()) return kExitInputErrors;
  if (!WriteFile(io.out, std::string(result.bytes.begin(), result.bytes.end()))) {
    std::cerr << "iqc: cannot write " << io.out << "\n";
    return kExitUsage;
  }
  return kExitOk;
}

int Dis(const std::vector<std::string>& args) {
  const InOut io = ParseInOut(args);
  if (!io.ok) return std::cerr << kUsage, kExitUsage;
  const std::optional<std::string> file = ReadFile(io.in);
  if (!file) return CannotRead(io.in);
  const std::string listing = qc::Disassemble(AsBytes(*file));
  if (io.out.empty()) {
    std::cout << listing;
  } else if (!WriteFile(io.out, listing)) {
    std::cerr << "iqc: cannot write " << io.out << "\n";
    return kExitUsage;
  }
  return kExitOk;
}

int Lint(const std::vector<std::string>& args) {
  if (args.empty()) return std::cerr << kUsage, kExitUsage;
  int exit_code = kExitOk;
  for (const std::string& path : args) {
    const std::optional<std::string> file = ReadFile(path);
    if (!file) {
      CannotRead(path);
      exit_code = kExitUsage;
      continue;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    for (const qc::Finding& finding : qc::Lint(AsBytes(*file))) {
      std::cout << qc::FormatFinding(name, finding) << "\n";
      if (finding.severity == qc::Severity::kError && exit_code == kExitOk) {
        exit_code = kExitInputErrors;
      }
    }
  }
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return std::cerr << kUsage, kExitUsage;
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "asm") return Asm(args);
  if (command == "dis") return Dis(args);
  if (command == "lint") return Lint(args);
  std::cerr << kUsage;
  return kExitUsage;
}
