max
 obj: x + 0.1 y - 1e-300 z
st
 c1: x + y <= 1e308
 c2: 0 x >= - 0
 c3: -x = -2.5e-308
end
