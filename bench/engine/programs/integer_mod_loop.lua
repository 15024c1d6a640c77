-- An integer loop of 20 million iterations with a multiplication and a
-- remainder in its body.
local s = 0
for i = 1, 20000000 do s = (s + i * 7) % 1000003 end
print(s)
