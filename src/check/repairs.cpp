#include "check/repairs.h"

#include <string>

namespace tirmo::check {
namespace {

// Each step as a filter of a POSIX system's own tools: sed, perl, tr, tail and iconv, which read
// and write bytes.
std::string_view posixFilter(RepairStep step) {
  switch (step) {
    case RepairStep::CrLfLineEnds:
      return "sed 's/\\r*$/\\r/'";
    case RepairStep::CrLfForLoneCr:
      return "perl -pe 's/\\r(?!\\n)/\\r\\n/g'";
    case RepairStep::NoCtrlZ:
      return "tr -d '\\032'";
    case RepairStep::NoByteOrderMark:
      return "tail -c +4";
    case RepairStep::Cp437FromUtf8:
      return "iconv -f UTF-8 -t CP437";
    case RepairStep::Cp437LookAlikes:
      break;
  }
  return "iconv -f UTF-8 -t CP437//TRANSLIT";
}

// The same in Windows PowerShell 5.1, on the bytes in $b: .NET's code page 437 reads every byte
// as a character and writes it back unchanged, its UTF-8 reads strictly, and its code page 437
// writer fails on a character the page lacks unless it is to write a look-alike.
std::string_view powerShellStep(RepairStep step) {
  switch (step) {
    case RepairStep::CrLfLineEnds:
      return "$e = [Text.Encoding]::GetEncoding(437); "
             "$b = $e.GetBytes(($e.GetString($b) -replace '\\r*\\n', \"`r`n\"))";
    case RepairStep::CrLfForLoneCr:
      return "$e = [Text.Encoding]::GetEncoding(437); "
             "$b = $e.GetBytes(($e.GetString($b) -replace '\\r(?!\\n)', \"`r`n\"))";
    case RepairStep::NoCtrlZ:
      return "$b = [byte[]]@($b | Where-Object { $_ -ne 26 })";
    case RepairStep::NoByteOrderMark:
      return "$b = [byte[]]@($b | Select-Object -Skip 3)";
    case RepairStep::Cp437FromUtf8:
      return "$s = (New-Object Text.UTF8Encoding $false, "
             "$true).GetString($b).TrimStart([char]0xFEFF); "
             "$b = [Text.Encoding]::GetEncoding(437, [Text.EncoderFallback]::ExceptionFallback, "
             "[Text.DecoderFallback]::ExceptionFallback).GetBytes($s)";
    case RepairStep::Cp437LookAlikes:
      break;
  }
  return "$s = (New-Object Text.UTF8Encoding $false, $true).GetString($b).TrimStart([char]0xFEFF); "
         "$b = [Text.Encoding]::GetEncoding(437).GetBytes($s)";
}

}  // namespace

std::optional<ReportText> repairCommand(const std::vector<RepairStep>& steps,
                                        std::string_view fileName, Shell shell) {
  const bool standardInput = fileName == "-";
  const ReportText file = ReportText::word(fileName);
  if (shell == Shell::PowerShell) {
    if (standardInput) return std::nullopt;
    ReportText command = "try { $p = Convert-Path -LiteralPath " + file +
                         " -ErrorAction Stop; $b = [IO.File]::ReadAllBytes($p); ";
    for (const RepairStep step : steps)
      command += std::string(powerShellStep(step)) + "; ";
    return command + "[IO.File]::WriteAllBytes($p, $b) } catch { $_ }";
  }
  if (standardInput) {
    std::string filter;
    for (const RepairStep step : steps)
      filter += (filter.empty() ? "" : " | ") + std::string(posixFilter(step));
    return ReportText(filter);
  }
  // (d=$(mktemp -d) && trap 'rm -rf -- "$d"' EXIT && S1 < FILE > "$d/1" && S2 < "$d/1" > "$d/2"
  // && cat -- "$d/2" > FILE): a subshell, so that its variable and its trap end with it, and its
  // status is the first failing step's.
  ReportText command = "(d=$(mktemp -d) && trap 'rm -rf -- \"$d\"' EXIT && ";
  int written = 0;
  for (const RepairStep step : steps) {
    const ReportText from =
        written == 0 ? file : ReportText("\"$d/" + std::to_string(written) + "\"");
    command += std::string(posixFilter(step)) + " < " + from + " > \"$d/" +
               std::to_string(++written) + "\" && ";
  }
  return command + "cat -- \"$d/" + std::to_string(written) + "\" > " + file + ")";
}

}  // namespace tirmo::check
