' hand-checked
' script-run: --units lib
' Two script units that use each other: loading the second meets the first
' still compiling, and nothing runs.
uses Ping
Emit(Ping.Serve(1))
