-- The sieve of Eratosthenes up to 2 million, three times.
local Limit = 2000000
local flags = {}
local count = 0
for round = 1, 3 do
  for i = 0, Limit do flags[i] = true end
  count = 0
  for i = 2, Limit do
    if flags[i] then
      count = count + 1
      local j = i + i
      while j <= Limit do
        flags[j] = false
        j = j + i
      end
    end
  end
end
print(count)
