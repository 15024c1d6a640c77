local s, t, i = 0, 0, 1
while i <= 20000000 and t == 0 do
  s = s + i
  i = i + 1
end
print(s)
