-- An integer loop of 20 million iterations.
local s = 0
for i = 1, 20000000 do s = s + i end
print(s)
