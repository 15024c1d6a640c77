local s, t = 0, 3
for i = 1, 20000000 do s = s + i + t end
print(s)
