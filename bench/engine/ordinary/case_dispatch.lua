local state, acc = 0, 1
for i = 1, 8000000 do
  local k = (i * 7 + state) % 6
  if k == 0 then acc = (acc + i) % 1000003
  elseif k == 1 then acc = acc - 3
  elseif k == 2 then acc = (acc ~ i) % 1000003
  elseif k == 3 then state = (state + 1) % 5
  elseif k == 4 then acc = acc * 2 % 1000003
  else acc = acc + 1
  end
  if acc < 0 then acc = acc + 1000003 end
end
print(acc)
print(state)
