# Writes last year's files of many carried copies into the working folder:
# carried_many_N.X16 holds N copies each of T2125, T776 and S5A (N = 19, 100
# and 1000), each copy with a name and an amount of its own; and
# carried_marks_big.X17, a return whose carried copy's marks are one
# item of a million characters and 1,000 marks of fields no copy has.
function(prior_copies out form nameField amountField n)
  set(text "<form name=\"${form}\">")
  foreach(i RANGE 1 ${n})
    string(APPEND text "<formData index=\"${i}\"><field name=\"${nameField}\" type=\"0\">${form} ${i}</field>")
    if(amountField)
      string(APPEND text "<field name=\"${amountField}\" type=\"0\">${i}.00</field>")
    endif()
    string(APPEND text "</formData>")
  endforeach()
  string(APPEND text "</form>")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(n 19 100 1000)
  prior_copies(t2125 T2125 business_name line8500 ${n})
  prior_copies(t776 T776 business_name "" ${n})
  prior_copies(s5a S5A chart2_first_name "" ${n})
  file(WRITE carried_many_${n}.X16
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<file decimalSep=\".\" groupSep=\",\"><return>"
       "<form name=\"ID\"><formData index=\"1\"><field name=\"first_name\" type=\"0\">Avery</field>"
       "<field name=\"last_name\" type=\"0\">Tremblay</field><field name=\"dec31_province\" type=\"0\">ON</field>"
       "</formData></form>${t2125}${t776}${s5a}</return></file>\n")
endforeach()

# The marks a hand damaged past any size a save writes.
string(REPEAT "a" 1048576 long)
set(marks "business_name=${long}")
foreach(i RANGE 1 1000)
  string(APPEND marks "|no_field_${i}=0123456789abcdef")
endforeach()
file(READ ${SOURCE}/carried_marks.X17 text)
string(REPLACE "MARKS" "${marks}" text "${text}")
file(WRITE carried_marks_big.X17 "${text}")
