// The program's side of the Python plugin: the contexts of engines and forms
// are made by the plugin, which is loaded, with the Python library, by the
// first project that runs Python code.

#include "host/python/python_context.h"

#include "platform/lazy_library.h"

namespace host {

namespace {

PythonRuntime &runtime() { return *platform::pluginEntry<PythonRuntimeEntry>(kPythonPluginFile, kPythonRuntimeEntry); }

} // namespace

PythonContext::PythonContext(std::shared_ptr<PythonOutput> output) : code_(runtime().newContext(std::move(output))) {}

PythonContext::~PythonContext() = default;

void ensurePythonStarted() { runtime().ensureStarted(); }

void joinPythonThreads() { runtime().joinThreads(); }

} // namespace host
