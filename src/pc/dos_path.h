// Where DOS names meet the Linux file system: path resolution and the 8.3 names of host
// files. The C: drive (and any other drive letter) is the Linux root "/".
#pragma once

#include <string>
#include <vector>

namespace pc {

enum class PathStatus {
  Found,     // the path names an existing entry
  Missing,   // its directory exists, the last name does not
  NoParent,  // a directory on the way is missing (or is not a directory)
  Invalid,   // a name DOS cannot spell (a colon, a wildcard, a control character, "...")
};

struct ResolvedPath {
  PathStatus Status = PathStatus::Invalid;
  std::string HostPath;  // the Linux path: the matched entry, or where a new one would go
  std::string LastName;  // the last DOS name as given ("" for a root)
};

// Resolves a DOS path against the current directory (a Linux path). Drive letter optional,
// "\" and "/" both separate, "." and ".." are taken lexically (never above the root), each
// name matches a host entry exactly, else by its 8.3 name, else without regard to case.
// A name that does not exist is spelled in upper case, as DOS would create it.
ResolvedPath ResolveDosPath(const std::string& path, const std::string& currentHostDirectory);

struct ShortName {
  std::string HostName;  // the entry as the host spells it
  std::string Name;      // its 8.3 name, upper case: the host name itself or an alias
};

// Every entry of a host directory (without "." and "..") with its 8.3 name, in host-name
// order. Names that are valid 8.3 names once upper-cased keep them (the first of a case
// collision wins); all others get aliases like LONGNA~1.WKS, unique within the directory.
std::vector<ShortName> ShortNames(const std::string& hostDirectory);

// A DOS name as a DOS disk stores it: the blanks that pad the end of the name and of the
// extension are no part of it ("LABELED .PIC" is LABELED.PIC, "BAR--1 R.PIC" stays, and an
// extension of blanks only goes with its dot). Empty for a name of blanks only; names that
// begin with a dot are left as they are.
std::string DosNameWithoutPadding(const std::string& name);

bool IsValidShortName(const std::string& name);
// CON, PRN, AUX, NUL, COM1-4, LPT1-3, with or without an extension, in any case.
bool IsDosDeviceName(const std::string& name);
// DOS wildcard match of an 8.3 name against a pattern, field by field ("*" fills its field).
bool MatchesDosPattern(const std::string& name, const std::string& pattern);

// "C:\DIR\SUB" for an absolute Linux path, each component by its 8.3 name; "C:\" for "/".
std::string DosFormOfHostPath(const std::string& hostPath);

}  // namespace pc
