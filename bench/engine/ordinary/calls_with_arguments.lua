local function Mix(a, b, c, d)
  return (a * 31 + b * 17 + c * 7 + d) % 1000
end

local function Gcd(a, b)
  if b == 0 then
    return a
  else
    return Gcd(b, a % b)
  end
end

local total = 0
for i = 1, 1000000 do
  total = (total + Mix(i, total, i % 13, 5) + Gcd(i, 360)) % 1000000
end
print(total)
