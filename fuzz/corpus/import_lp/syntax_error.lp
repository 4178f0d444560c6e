max
 obj: x
st
 c1: x 4
end
