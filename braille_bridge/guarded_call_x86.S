// int __cdecl KanavoBrailleGuardedCall(void (*body)(void*), void* context)
// x86: arguments on the stack, result in eax.
//
// While body runs, the thread's handler chain (fs:0) starts with a
// registration record on this frame: the next record, guard_handler, and
// this frame's ebp for the way back.  An exception that leaves body reaches
// guard_handler, which unwinds the records above its own with RtlUnwind,
// takes its record off the chain and returns 0 from this function.
    .text
    .globl _KanavoBrailleGuardedCall
    .def _KanavoBrailleGuardedCall; .scl 2; .type 32; .endef
_KanavoBrailleGuardedCall:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx                  // the registers the caller keeps
    pushl %esi
    pushl %edi
    pushl %ebp                  // record: frame pointer for the way back
    pushl $guard_handler        // record: handler
    pushl %fs:0                 // record: next
    movl %esp, %fs:0
    pushl 12(%ebp)
    call *8(%ebp)               // body(context)
    addl $4, %esp
    popl %fs:0                  // body returned: take the record off the chain
    movl $1, %eax
.Lleave:
    leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

// EXCEPTION_DISPOSITION __cdecl guard_handler(EXCEPTION_RECORD* record,
//     void* registration, CONTEXT* context, void* dispatcher)
    .def guard_handler; .scl 3; .type 32; .endef
guard_handler:
    movl 4(%esp), %eax          // record
    testl $6, 4(%eax)           // ExceptionFlags: EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND
    jnz .Lcontinue_search       // an unwind passing through: nothing to do
    movl 8(%esp), %edx          // our registration record
    pushl $0                    // RtlUnwind(registration, .Lunwound, record, 0):
    pushl %eax                  // runs the handlers of the records above ours
    pushl $.Lunwound            // and leaves ours at the head of the chain
    pushl %edx
    call _RtlUnwind@16
.Lunwound:
    movl %fs:0, %esp            // our record
    popl %fs:0                  // off the chain
    addl $4, %esp               // past the handler
    popl %ebp                   // KanavoBrailleGuardedCall's frame
    xorl %eax, %eax
    jmp .Lleave
.Lcontinue_search:
    movl $1, %eax               // ExceptionContinueSearch
    ret
