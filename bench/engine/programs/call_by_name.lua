-- A function called 1 million times by its name, looked up in the globals
-- at every call, as a host calls a script routine by name.
total = 0

function Work(n)
  total = total + n % 7
  return total
end

local result
for n = 1, 1000000 do result = _G["Work"](n) end
print(result)
