#pragma once

namespace host {

// Makes room at the top of the heap for what a project's first opening will
// allocate, backed by huge pages where the system offers them, so those
// megabytes come in a few large pages at the click instead of thousands of
// small ones. Once a process; nothing on systems without the means.
void PrepareHeapGrowth();

} // namespace host
