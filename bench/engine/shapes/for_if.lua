local s = 0
for i = 1, 20000000 do
  if i > 0 then s = s + i end
end
print(s)
