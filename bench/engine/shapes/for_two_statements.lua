local s, t = 0, 0
for i = 1, 20000000 do
  s = s + i
  t = t + 1
end
print(s)
print(t)
