#pragma once
// The accessible interfaces of the program's own kinds of widget, where Qt's would tell an
// assistive tool something untrue.

namespace furwatch {

/// Makes Qt ask the program first for its own widgets' interfaces; once per run, however
/// often it is called. Each such widget calls it before it can be asked for.
void InstallAccessibleFactory();

} // namespace furwatch
