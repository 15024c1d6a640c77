' hand-checked
' Arrays as values: array literals, arrays of arrays indexed as a[i][j] or
' a[i, j], and element writes into them.
Dim a = [Empty, Empty, Empty, Empty], grid, copy
a[0] = "first"
a[3] = "last"
Emit(a[0] + " " + a[3])
grid = [[1, 2], [3, 4]]
Emit(grid[1][0])
Emit(grid[1, 1])
grid[0, 1] = 20
Emit(grid[0][1] + grid[0][0])
copy = grid
copy[0, 0] = 100
Emit(grid[0, 0])
Emit(copy[0, 0])
