#ifndef EXECUTABLEPATHS_H
#define EXECUTABLEPATHS_H

#include <string>
#include <vector>

class ProcessSource;

// The full paths, in drive-letter form, of the running processes whose
// executable file is named exeName (compared case-sensitively), each path
// once, in the order in which the source lists the processes.
//
// A process that cannot be opened or read, or whose drive mapping breaks
// off at a drive without a device name, contributes an empty path; one
// whose volume no drive letter stands for keeps the device form. A name
// of 50 or more characters matches nothing.
std::vector<std::wstring> findExecutablePaths(ProcessSource &source,
                                              const std::wstring &exeName);

#endif
