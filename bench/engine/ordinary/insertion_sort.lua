local Count = 5000
local data = {}
local seed = 12345
for i = 0, Count - 1 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  data[i] = seed % 100000
end
for i = 1, Count - 1 do
  local v = data[i]
  local j = i - 1
  while j >= 0 and data[j] > v do
    data[j + 1] = data[j]
    j = j - 1
  end
  data[j + 1] = v
end
local check = 0
for i = 0, Count - 1 do
  check = (check * 31 + data[i]) % 1000000007
end
print(data[0])
print(data[Count - 1])
print(check)
