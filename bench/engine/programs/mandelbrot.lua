-- A 200 x 200 Mandelbrot set with at most 100 iterations a point: floating
-- point arithmetic. Prints how many points stay in the set.
local inside = 0
for y = 0, 199 do
  for x = 0, 199 do
    local cr = x * 3.0 / 200 - 2.0
    local ci = y * 3.0 / 200 - 1.5
    local zr, zi = 0.0, 0.0
    local k = 0
    while k < 100 and zr * zr + zi * zi <= 4.0 do
      local t = zr * zr - zi * zi + cr
      zi = 2.0 * zr * zi + ci
      zr = t
      k = k + 1
    end
    if k == 100 then inside = inside + 1 end
  end
end
print(inside)
