local function Integrate(steps)
  local h = 1.0 / steps
  local sum = 0.0
  for i = 0, steps - 1 do
    local x = (i + 0.5) * h
    sum = sum + 4.0 / (1.0 + x * x)
  end
  return sum * h
end

print(math.floor(Integrate(5000000) * 1000000000))
