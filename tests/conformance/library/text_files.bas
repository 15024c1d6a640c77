' Basic twin of text_files.pas.
' script-run: --format-settings en-US
' Text files: written, appended and read back as UTF-8 lines through a path
' written with a backslash; ReadLn returns the line; errors of misuse.
Dim F, G
Dim line
AssignFile(F, ".\notes.txt")
Rewrite(F)
Write(F, "Total: ")
WriteLn(F, 2.5)
WriteLn(F, "Şeker ılık")
WriteLn(F, "")
Emit(FilePos(F))
CloseFile(F)
Append(F)
WriteLn(F, "appended")
CloseFile(F)
Reset(F)
Emit(FileSize(F))
While Not EOF(F)
  line = ReadLn(F)
  Emit("[" & line & "]")
End While
Emit("[" & ReadLn(F) & "]")
CloseFile(F)
Rewrite(F)
CloseFile(F)
Reset(F)
Emit(EOF(F))
CloseFile(F)
AssignFile(G, "missing.txt")
Try
  Reset(G)
Catch
  Emit(LastExceptionClassName & ": " & LastExceptionMessage)
End Try
Try
  WriteLn(G, "x")
Catch
  Emit(LastExceptionClassName & ": " & LastExceptionMessage)
End Try
Try
  CloseFile(F)
Catch
  Emit(LastExceptionMessage)
End Try
F.Free
Emit(Assigned(F))
