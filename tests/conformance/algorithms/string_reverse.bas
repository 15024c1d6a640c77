' Reversing a string character by character, iteratively and recursively.
' The length travels as an argument: the string routines come with the
' routine library, not with the language.
Function ReverseLoop(s As String, n As Integer) As String
  Dim i As Integer
  ReverseLoop = ""
  For i = n To 1 Step -1
    ReverseLoop = ReverseLoop + s[i]
  Next
End Function

Function ReverseRecursive(s As String, n As Integer) As String
  If n = 0 Then ReverseRecursive = "" Else ReverseRecursive = s[n] + ReverseRecursive(s, n - 1)
End Function

Function IsPalindrome(s As String, n As Integer) As Boolean
  IsPalindrome = ReverseLoop(s, n) = s
End Function

Emit(ReverseLoop("conformance", 11))
Emit(ReverseRecursive("abc def", 7))
Emit(IsPalindrome("racecar", 7))
Emit(IsPalindrome("pascal", 6))
